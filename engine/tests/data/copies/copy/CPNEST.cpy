           05  NS-HEAD      PIC X.
           COPY CPINNER.
