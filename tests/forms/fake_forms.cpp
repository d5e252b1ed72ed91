#include "fake_forms.h"
