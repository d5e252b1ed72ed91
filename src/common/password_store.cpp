/*
 * One process-wide pointer; setting it neither takes nor frees the store.
 */
#include "password_store.h"

namespace {
IPasswordStore *g_store = nullptr;
} // namespace

IPasswordStore *PasswordStore()
{
    return g_store;
}

void SetPasswordStore(IPasswordStore *store)
{
    g_store = store;
}
