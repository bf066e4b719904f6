       01  BT-REC.
           05  BT-HEAD          PIC X(2).
           05  BT-FLAGS         PIC 1(8) USAGE BIT.
           05  BT-ONE           PIC 1 USAGE BIT.
           05  BT-THREE         PIC 1(3) USAGE BIT.
           05  BT-TAIL          PIC X(2).
