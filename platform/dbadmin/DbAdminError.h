#pragma once
// The failure of a server operation; what() is the description shown to the operator (UTF-8).

#include <stdexcept>

namespace dbadmin {

class DbAdminError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dbadmin
