           DISPLAY "PROC".
