       01  TW-ONE IS GLOBAL.
           05  TW-A         PIC X(2).
       01  TW-TWO.
           05  TW-B         PIC 9(3).
           05  KCOM         PIC X.
