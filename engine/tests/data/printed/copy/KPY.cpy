           ADD 1 TO
               WRK-D-901
           SUBTRACT 1 FROM
               WRK-D-001 IN GRP-2 (1).
