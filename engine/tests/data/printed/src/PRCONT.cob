       IDENTIFICATION DIVISION.
       PROGRAM-ID. PRCONT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  CONT-B           PIC S9(3)V9(3).
       01  GRP-2.
           05  WRK-D-001    PIC 9 OCCURS 2.
       01  GRP-3.
           05  WRK-XN-00050-O005F-001 OCCURS 2.
               10  WRK-D-001 PIC 9.
       01  WRK-D-901        PIC 9.
       PROCEDURE DIVISION.
           MOVE     -
      -             9
      -             9
      -             9
      -             .
      -             7
      -             7
      -             7 TO CONT-B.
           COPY                                                    KPY
                   REPLACING == WRK-D-901
                                SUBTRACT 1 FROM
                                WRK-D-001 IN GRP-2 (1)==
                   BY         WRK-D-001 IN WRK-XN-00050-O005
      -                  F-001 IN GRP-
      -                      3 (1).
           STOP RUN.
