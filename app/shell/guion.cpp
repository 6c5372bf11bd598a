/*
 * Turns the text of a script into a TGuion in one pass from top to bottom. Each line loses its
 * comment and outer blanks, then splits at its first space into a key and a value, and the value
 * is checked and stored under that key. The first bad line throws EGuion, so a caller gets a whole
 * script or none. LeerGuion only adds the reading of the file, as UTF-8, before the same parse.
 */
#include "app/shell/guion.h"

#include <QFile>
#include <QTextStream>

namespace app::shell {
namespace {

[[noreturn]] void Error(int linea, const QString& texto) {
  throw EGuion(QString("guion, línea %1: %2").arg(linea).arg(texto).toStdString());
}

// The actions a script may run, and whether each wants its argument.
bool AccionConocida(const QString& nombre, bool& con_argumento) {
  static const std::pair<const char*, bool> acciones[] = {
      {"cerrar", false},           {"borrar-datos-prueba", false}, {"editar-vehiculo", false},
      {"modulo", true},            {"pestana", true},              {"ejecutar", true},
      {"capturar", true},          {"capturar-ventana", true},     {"refrescar", false},
      {"editar-tabla", true},      {"anotar-vehiculos", false},    {"anotar-avisos", false},
      {"anotar-pantalla", false},  {"anotar-pagina", false},      {"esperar-fichero", true},
      {"vehiculo", true},          {"pestana-ventana", true},      {"anotar-peticiones", false},
      {"persona", true},
      {"equipo", true},            {"pestana-pagina", true},
      {"editar-mantto-equipo", false}, {"editar-averia-equipo", false},
      {"rellenar-ventana", true},  {"pulsar-ventana", true},       {"capturar-vista-previa", true},
  };
  for (const auto& [accion, argumento] : acciones)
    if (nombre == accion) {
      // Set only on a match; for an unknown name the caller's variable keeps its value.
      con_argumento = argumento;
      return true;
    }
  return false;
}

int Numero(int linea, const QString& texto) {
  bool ok = false;
  // Text such as "12x", or a number too large for an int, clears ok and ends as a bad line; a
  // negative number passes.
  const int n = texto.toInt(&ok);
  if (!ok) Error(linea, "se esperaba un número: " + texto);
  return n;
}

}  // namespace

TGuion LeerTextoGuion(const QString& texto) {
  TGuion g;
  const QStringList lineas = texto.split('\n');
  for (int i = 0; i < lineas.size(); ++i) {
    // Messages count lines from 1, blank and comment lines included, so the number matches what an
    // editor shows.
    const int n = i + 1;
    // The cut falls at the first "#" wherever it stands, so no value can hold that character.
    const QString linea = lineas[i].section('#', 0, 0).trimmed();
    if (linea.isEmpty()) continue;
    const QString clave = linea.section(' ', 0, 0);
    const QString valor = linea.section(' ', 1).trimmed();
    // Tested before the key is looked up: a lone unknown word is reported as lacking its value,
    // not as an unknown instruction.
    if (valor.isEmpty()) Error(n, "falta el valor de " + clave);
    if (clave == "servidor") g.Servidor = valor;
    else if (clave == "ip") g.Ip = valor;
    else if (clave == "puerto") g.Puerto = Numero(n, valor);
    else if (clave == "usuario") g.Usuario = valor;
    else if (clave == "clave-fichero") g.FicheroClave = valor;
    else if (clave == "clave-tablas") g.FicheroClaveTablas = valor;
    else if (clave == "clave-aplicacion") g.FicheroClaveAplicacion = valor;
    else if (clave == "registro") g.Registro = valor;
    else if (clave == "salida") g.Salida = valor;
    else if (clave == "hoy") {
      const QDate dia = QDate::fromString(valor, "yyyy-MM-dd");
      if (!dia.isValid()) Error(n, "fecha no válida: " + valor);
      g.Hoy = dia;
    } else if (clave == "respuestas") {
      // Answers add up over several "respuestas" lines, whereas a repeated single-valued key keeps
      // its last value.
      for (const QString& r : valor.split(' ', Qt::SkipEmptyParts)) g.Respuestas.push_back(Numero(n, r));
    } else if (clave == "accion") {
      // "accion modulo 19" arrives here as "modulo 19" and gives Nombre "modulo", Argumento "19";
      // a later space stays inside the argument.
      TAccionGuion accion{valor.section(' ', 0, 0), valor.section(' ', 1).trimmed()};
      bool con_argumento = false;
      if (!AccionConocida(accion.Nombre, con_argumento)) Error(n, "acción desconocida: " + accion.Nombre);
      if (con_argumento && accion.Argumento.isEmpty()) Error(n, "falta el argumento de " + accion.Nombre);
      // The number is thrown away: the call only makes a bad module code fail while reading,
      // before any action has run.
      if (accion.Nombre == "modulo") Numero(n, accion.Argumento);
      g.Acciones.push_back(accion);
    } else {
      Error(n, "instrucción desconocida: " + clave);
    }
  }
  return g;
}

TGuion LeerGuion(const QString& fichero) {
  QFile f(fichero);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) throw EGuion("no se puede leer el guion " + fichero.toStdString());
  return LeerTextoGuion(QString::fromUtf8(f.readAll()));
}

}  // namespace app::shell
