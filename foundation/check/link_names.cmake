# Name, input and path checks: folder creation through the file layer.
target_link_libraries(qvcheck PRIVATE qvx_fs qvx_text)
