// Access to the selection of a target list.
#pragma once

class CQVXSelectSource;

class CQVXSelectAccess {
public:
    virtual ~CQVXSelectAccess() = default;

    CQVXSelectSource* m_pSelectSource = nullptr;  // not owned
};
