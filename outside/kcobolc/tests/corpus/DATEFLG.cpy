           05  DW-FLAGS.
               10  DW-LEAP     PIC X VALUE "N".
