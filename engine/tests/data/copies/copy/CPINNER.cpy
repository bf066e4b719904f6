           05  IN-X         PIC X.
