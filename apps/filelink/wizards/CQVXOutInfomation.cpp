// The output-information record's lists.
#include "apps/filelink/wizards/CQVXOutInfomation.h"

CQVXOutInfomation::CQVXOutInfomation()
    : m_CategoryList(std::make_unique<CQVXSetDocumentCatArray>()),
      m_OutputCatList(std::make_unique<CQVXSetOutPutCatArray>()) {}

// The lists own their records; unique_ptr deletes them with the lists.
CQVXOutInfomation::~CQVXOutInfomation() = default;
