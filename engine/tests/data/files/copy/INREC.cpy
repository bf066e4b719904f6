       01  IN-REC.
           05  IN-KEY       PIC X(4).
