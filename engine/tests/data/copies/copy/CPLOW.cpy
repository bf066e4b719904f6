           05  LW-A         PIC X(4).
           05  LW-B         PIC 9(2).
