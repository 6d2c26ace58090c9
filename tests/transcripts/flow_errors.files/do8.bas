I = 0
WHILE I < 2
I = I + 1
WEND X
