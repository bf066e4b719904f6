# The folder browser shows its window through the dialog layer.
target_link_libraries(qvcheck PRIVATE qvx_ui qvx_fs)
