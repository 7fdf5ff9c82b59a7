#pragma once
// The MD5 digest (32 lower-case hexadecimal digits) of the shipped intro clip
// Videos/VNHandIntro.webm; a clip that does not match is not used.
const char* introVideoDigest();
