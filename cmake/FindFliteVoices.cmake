# Flite and its US English voices as one imported target, Flite::Flite. Each voice is a library
# of its own; the engine registers the ones linked here.
find_path(FLITE_INCLUDE_DIR flite/flite.h REQUIRED)
set(_flite_targets)
foreach(_lib flite_cmu_us_slt flite_cmu_us_rms flite_cmu_us_awb flite_cmu_us_kal16
             flite_cmu_us_kal flite_usenglish flite_cmulex flite)
    find_library(FLITE_${_lib}_LIBRARY ${_lib} REQUIRED)
    list(APPEND _flite_targets ${FLITE_${_lib}_LIBRARY})
endforeach()
add_library(Flite::Flite INTERFACE IMPORTED)
set_target_properties(Flite::Flite PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${FLITE_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${_flite_targets};m")
