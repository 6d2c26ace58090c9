' A table printed from DATA: name, quantity and unit price per row.
PRINT "Item", "Qty", "Price", "Amount"
SUM = 0
DO
  READ ITEM$
  IF ITEM$ = "END" THEN EXIT DO
  READ QTY%, PRICE
  AMOUNT = QTY% * PRICE
  SUM = SUM + AMOUNT
  PRINT ITEM$, QTY%, STR$(PRICE, 0, 2), STR$(AMOUNT, 0, 2)
LOOP
PRINT "Total", , , STR$(SUM, 0, 2)

DATA "Bolts", 120, 0.05
DATA "Nuts", 200, 0.03
DATA "Washers", 75, 0.02
DATA "Brackets", 8, 1.25
DATA END
