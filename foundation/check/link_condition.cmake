# Search conditions report through the message catalogue.
target_link_libraries(qvcheck PRIVATE qvmessage)
