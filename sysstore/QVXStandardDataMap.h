// The document definitions the product supplies: every category and document
// a batch option file can name, in the three families, with the keywords
// of document headers and list columns. The base information, the default
// system and the sample's system all take them from here.
#pragma once

class CQVXDataMap;

// Adds to the map what it lacks of the supplied definitions: categories,
// documents (with the record-layout settings of the layout documents),
// keywords and the type links of the three families. Definitions the map
// holds already are kept as they are. Returns 0.
int QVXAddStandardDocuments(CQVXDataMap& map);
