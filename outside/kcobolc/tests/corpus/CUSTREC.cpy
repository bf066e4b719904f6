      * å⁄ãqÉåÉRÅ[Éh
       01  :PFX:-REC.
           05  :PFX:-ID        PIC 9(6).
           05  :PFX:-NAME      PIC X(30).
           05  :PFX:-BAL       PIC S9(7)V99 COMP-3.
           05  :PFX:-FLAG      PIC X.
               88  :PFX:-ACTIVE VALUE "A".
