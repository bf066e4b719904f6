       01  :TAG:-REC.
           05  CUST-NAME PIC X(10).
           05  DROP-ME PIC X.
           05  CUST-FLAG PIC X.
