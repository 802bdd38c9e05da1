// The translation unit the precompiled headers are made for.
