/*
 * Keeps the manager cache behind a function, so every Get<T>() shares one map.
 */
#include "shell/ManagerFactory.h"

namespace Nomvale::Utils {

ManagerFactory::Cache& ManagerFactory::Managers() {
    static Cache _managers;
    return _managers;
}

void ManagerFactory::Refresh() { Managers().clear(); }

}  // namespace Nomvale::Utils
