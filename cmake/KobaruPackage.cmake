# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package): CPack's DEB generator over the
# install rules of the component "Kobaru", installed to /usr, with the
# shared-library dependencies computed by dpkg-shlibdeps (Debian's
# libqt6gui6 brings the X11 platform plugin with it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kobaru)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tessaline)
set(CPACK_PACKAGE_CONTACT "Kobaru developers <dev@kobaru.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch JPEG resizer with a Japanese user interface")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# One package of the listed components; the uninstaller and its icons
# serve only the per-user install (scripts/install): dpkg removes a package.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Kobaru)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when the first HEIF or AVIF photo is read, so not among the
# libraries dpkg-shlibdeps finds: the version whose headers it is built with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libheif1 (>= 1.15)")
# The fonts the windows are laid out for, and Qt's own dialogs in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; the summary above is its first line.
set(CPACK_PACKAGE_DESCRIPTION [[
Kobaru converts batches of JPEG photographs into smaller or larger JPEG
copies. Fill the list with photos, tick the ones to convert and choose which
side gets the new size, the size in pixels, sharpness, quality, progressive
output, a turn or mirror and a suffix for the new file names; one command
converts them all into the save folder.

kobaru-batch does the same conversion from the command line, for scripts
and for spreading a large archive over several machines.]])

include(CPack)
