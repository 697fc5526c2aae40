# `cpack` (or the `package` target) turns the install rules into a Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twinfire)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player arcade shooter for one keyboard")
# Each line becomes one line of the package's description (Debian keeps them under 80 columns).
set(CPACK_PACKAGE_DESCRIPTION "Two aircraft share one keyboard against zeppelins and three kinds of jet
that come down on a fixed timetable, firing rockets and machine-gun bursts.
Pickups bring ammunition, a weapon change, energy and a faster fire rate.
When one player's energy runs out, the other plays on.")
# No public contact address exists yet; example.org stands in until one does.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TwinFire developers <twinfire@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps works out the runtime libraries (SDL2, the C++ runtime)
# and their lowest versions from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
