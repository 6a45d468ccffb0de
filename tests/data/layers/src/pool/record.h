// SPDX-License-Identifier: MIT
// A layering-check fixture: the bottom layer reaches up to a widget.
#pragma once

#include <string>

#include "pool/other.h"
#include "widgets/field.h"
