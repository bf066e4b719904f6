       01  SQ-REC.
           05  SQ-ID           PIC 9(6).
           05  SQ-NAME         PIC X(30).
