       01  HD-REC.
           05  HD-KEY           PIC X(10).
           05  HD-NAME          PIC X(50).
           05  HD-TEXT          PIC X(100).
