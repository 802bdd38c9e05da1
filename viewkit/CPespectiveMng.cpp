/*
 * Defines a default constructor and destructor; the listed pointers are not deleted.
 */
#include "viewkit/CPespectiveMng.h"

CPespectiveMng::CPespectiveMng() = default;

CPespectiveMng::~CPespectiveMng() = default;
