       01  CM-AREA.
           05  CM-CODE      PIC X(6).
