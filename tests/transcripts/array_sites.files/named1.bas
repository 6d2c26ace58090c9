DIM F(3)
F(2) = 4
PRINT F(2) * 2
