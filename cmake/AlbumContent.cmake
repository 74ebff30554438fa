# Build folders configured by an earlier version run this script at the start
# of every build, before they re-configure. Nothing is left for it to do: the
# re-configure that follows replaces the step with album_check's record (see
# RecordedContent.cmake). Without it such a folder could never build again.
