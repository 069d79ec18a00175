"""What the world's HTTPS servers share: TLS on the listening socket, and the
ready file that scripts and tests wait for, written once the server listens
and removed when it ends. Serving ends on SIGTERM or SIGINT."""
import os
import signal
import ssl
import sys


def serve(server, cert, key, ready=None, on_end=None):
    """Serves `server` over TLS with the certificate and key until told to
    end; `on_end` runs before the ready file goes."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)

    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    if ready:
        with open(ready, "w") as out:
            out.write(f"{os.getpid()}\n")
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.server_close()
        if on_end:
            on_end()
        if ready and os.path.exists(ready):
            os.remove(ready)
