// The server's address as the connection dialog takes it: whether the typed
// host, address and port can be used, and the "host:port" text the
// messages name the server by.
#pragma once

#include <QString>

#include "app/shell/conexion.h"

namespace app::shell {

enum class TCampoConexion { Ninguno, Host, Ip, Puerto };

// The first of the dialog's values no connection could use, and the message
// telling what to correct.
struct TErrorDireccion {
  TCampoConexion Campo = TCampoConexion::Ninguno;
  QString Texto;
};

// Campo Ninguno when the dialog's values name a server the program can try:
// a port 1..65535 and either a host name or an address of four numbers
// 0..255 (not all zeros).
TErrorDireccion RevisarDireccionServidor(const TValoresDialogoConexion& valores);

// "host:port" as the user typed it: the host name when given (the session
// connects by name then), else the address in "127.0.0.1" form.
QString DestinoServidor(const QString& host, const QString& ip, int puerto);

// The message for a server that does not answer at `destino`.
QString TextoServidorInalcanzable(const QString& destino);

}  // namespace app::shell
