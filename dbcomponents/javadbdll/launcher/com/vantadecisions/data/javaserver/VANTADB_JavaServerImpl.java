package com.vantadecisions.data.javaserver;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * Starts the data server with the properties this JVM was given and lives exactly as long as
 * it: the server's exit code is this program's, and when the JVM is stopped the server is
 * stopped with it.
 */
public final class VANTADB_JavaServerImpl {
    private static final String[] PROPERTIES = {
        "refFile", "javaServerTimeout", "loggingLevel", "loggingDir", "numberOfThreads"
    };

    private VANTADB_JavaServerImpl() {}

    /** The server program: -Dvanta.dataserver, else $VANTA_DATASERVER, else beside this jar. */
    static String serverProgram() throws Exception {
        String path = System.getProperty("vanta.dataserver");
        if (path == null || path.isEmpty()) path = System.getenv("VANTA_DATASERVER");
        if (path == null || path.isEmpty()) {
            File jar = new File(VANTADB_JavaServerImpl.class.getProtectionDomain()
                    .getCodeSource().getLocation().toURI());
            path = new File(jar.getParentFile(), "vanta_dataserver").getPath();
        }
        return path;
    }

    public static void main(String[] args) throws Exception {
        List<String> command = new ArrayList<>();
        command.add(serverProgram());
        for (String name : PROPERTIES) {
            String value = System.getProperty(name);
            if (value != null) command.add("-D" + name + "=" + value);
        }
        Process server = new ProcessBuilder(command).inheritIO().start();
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            if (server.isAlive()) {
                server.destroy();
                try {
                    server.waitFor();
                } catch (InterruptedException e) {
                    server.destroyForcibly();
                }
            }
        }));
        System.exit(server.waitFor());
    }
}
