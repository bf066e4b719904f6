           05  MX-A         PIC X(3).
       01  MX-REC.
           05  MX-B         PIC 9(5).
