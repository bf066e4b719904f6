       01  DATE-WORK.
           05  DW-YEAR         PIC 9(4).
           05  DW-MONTH        PIC 99.
           05  DW-DAY          PIC 99.
           COPY DATEFLG.
