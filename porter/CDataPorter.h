#pragma once
// One run of the data porter: parse the command line, connect to the account
// set, read the site values and carry out the first command given. Every
// failure is a line on the console and makes the run's answer false.

#include "platform/afx/CString.h"
#include "platform/rowgate/RowGate.h"
#include "porter/CValue.h"

#include <optional>
#include <vector>

class CDataPorter {
public:
    explicit CDataPorter(CValue& store) : m_store(store) {}

    // False when anything failed: the output is then not a whole and faithful
    // copy (or the script did not run whole).
    bool Run(const CString& commandLine);

private:
    friend class CXmlExporter;

    void Fail(const CString& text);
    void PrintUsage();
    CString GetAccountName();
    bool OpenAccount(const CString& name, bool readOnly);
    bool ReadSiteConfig();
    void RunCommand(const CString& command);
    void RunVersionedScript(const CString& scriptFile);
    void ListAccounts();

    std::optional<std::vector<CString>> ConfigLines();
    CString ReadConfigValue(const CString& key);
    CString GetConnectionString(const CString& name, const CString& showStrings);
    bool IsScriptApplied(const CString& id);
    bool MarkScriptApplied(const CString& id);
    bool RunBatch(CString& batch);

    CValue& m_store;
    CString m_file;
    CString m_configFile;
    CString m_connectionString;
    CAdoConnection m_connection;
    CString m_ip;
    CString m_propId;
    CString m_propName;
    bool m_failed = false;
};
