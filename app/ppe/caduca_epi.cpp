/*
 * Keeps the list of expiry notices of one chosen person, together with the criteria and order it
 * is read with, and deletes single notices. Mostrar loads criteria and order from the ini file and
 * picks the first person, so it comes before the other calls. Choosing a person, filtering and
 * clicking a title each change one part of that state and end in Refrescar, which rebuilds the
 * rows from CaducaEpi. Criteria and order are written back to the ini file when they change; the
 * chosen person is not.
 */
#include "app/ppe/caduca_epi.h"

#include "app/calc/calc_datos.h"
#include "app/kit/fecha_criterio.h"
#include "app/ppe/condicion_epi.h"
#include "app/ppe/editor_epi.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace ppe {
namespace {

const QString kSeccionCaduca = QStringLiteral("CaducaEpi");

// Maps the stored index name to a column, so the text read from the ini file never reaches the SQL
// itself. An empty or unknown name, like Orden_Caduca, sorts by Caduca.
std::string OrdenCaduca(const std::string& indice) {
  if (indice == "Orden_Equipo") return "Equipo";
  if (indice == "Orden_Conductor") return "Personal";
  if (indice == "Orden_Dias") return "DiasFaltan";
  return "Caduca";
}

}  // namespace

TCaducaEpi::TCaducaEpi(const calc::CalcContext& ctx, QString ini) : ctx_(ctx), ini_(std::move(ini)) {}

void TCaducaEpi::Mostrar() {
  const platform::TIniFile f(ini_);
  criterios_.equipo = f.ReadInteger(kSeccionCaduca, "CodEquipo", 0);
  criterios_.desde = kit::LeerFechaCriterio(f, kSeccionCaduca, "FechaDel");
  criterios_.hasta = kit::LeerFechaCriterio(f, kSeccionCaduca, "FechaAl");
  indice_ = f.ReadString(kSeccionCaduca, "Indice", {}).left(60).toStdString();
  personas_ = PersonasFiltradas(ctx_, ini_);
  // An empty personnel list gives person 0, for which Refrescar leaves the list empty without
  // querying.
  persona_ = personas_.empty() ? 0 : personas_.front().codigo;
  Refrescar();
}

void TCaducaEpi::ElegirPersona(int codigo) {
  persona_ = codigo;
  Refrescar();
}

void TCaducaEpi::Refrescar() {
  filas_.clear();
  if (persona_ <= 0) return;
  std::string condicion;
  // The person's term comes first and is always present, so the text starts with Where: person 12
  // and item 3 give " Where Cod_Personal = 12 and Cod_Equipo = 3". An invalid date adds no term
  // and leaves that end of the range open; both dates are inclusive.
  AnadirTerminoEpi(condicion, "Cod_Personal = " + std::to_string(persona_));
  if (criterios_.equipo > 0) AnadirTerminoEpi(condicion, "Cod_Equipo = " + std::to_string(criterios_.equipo));
  if (criterios_.desde.isValid()) AnadirTerminoEpi(condicion, "Caduca >= " + FechaSqlEpi(criterios_.desde));
  if (criterios_.hasta.isValid()) AnadirTerminoEpi(condicion, "Caduca <= " + FechaSqlEpi(criterios_.hasta));
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select * Into Memory DbCaducaEpi from CaducaEpi" + condicion,
                     "Order By " + OrdenCaduca(indice_) + ", Codigo"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaCaducaEpi f;
    f.codigo = calc::Entero(q.Campo("CODIGO"));
    f.linea = calc::Entero(q.Campo("EPI_CADUCADO"));
    f.persona = calc::Entero(q.Campo("COD_PERSONAL"));
    f.equipo = calc::Entero(q.Campo("COD_EQUIPO"));
    f.nombre_equipo = calc::Texto(q.Campo("EQUIPO"));
    f.nombre_persona = calc::Texto(q.Campo("PERSONAL"));
    f.dias = calc::Texto(q.Campo("DIASFALTAN"));
    f.caduca = calc::Fecha(q.Campo("CADUCA"));
    filas_.push_back(f);
  }
}

void TCaducaEpi::AplicarFiltro(const TCriteriosCaducaEpi& c) {
  criterios_ = c;
  platform::TIniFile f(ini_);
  f.WriteInteger(kSeccionCaduca, "CodEquipo", c.equipo);
  f.WriteDate(kSeccionCaduca, "FechaDel", c.desde);
  f.WriteDate(kSeccionCaduca, "FechaAl", c.hasta);
  Refrescar();
}

// Goes through AplicarFiltro so that the criteria stored in the ini file are overwritten too, not
// only those in memory.
void TCaducaEpi::EliminarFiltro() { AplicarFiltro({}); }

void TCaducaEpi::ClicTitulo(const std::string& campo) {
  // The names must match in upper case. Another column leaves the index as it was, and the list is
  // only read again.
  if (campo == "EQUIPO") indice_ = "Orden_Equipo";
  if (campo == "PERSONAL") indice_ = "Orden_Conductor";
  if (campo == "CADUCA") indice_ = "Orden_Caduca";
  if (campo == "DIASFALTAN") indice_ = "Orden_Dias";
  platform::TIniFile(ini_).WriteString(kSeccionCaduca, "Indice", QString::fromStdString(indice_));
  Refrescar();
}

QString TCaducaEpi::Pista() const {
  if (!criterios_.Activo()) return QStringLiteral("Contenido de la base de datos (DOBLE CLICK para renovar)");
  QStringList lineas{QStringLiteral("Filtro aplicado:")};
  if (criterios_.equipo > 0) lineas << QStringLiteral("Equipo: ") + QString::number(criterios_.equipo);
  if (criterios_.desde.isValid()) lineas << QStringLiteral("Caducado Del: ") + criterios_.desde.toString("dd/MM/yyyy");
  if (criterios_.hasta.isValid()) lineas << QStringLiteral("Caducado Al:   ") + criterios_.hasta.toString("dd/MM/yyyy");
  return lineas.join('\n');
}

bool TCaducaEpi::PuedeRenovar() const {
  using common::TipoMensaje;
  const app::shell::TDerechos& d = ctx_.estado->Derechos;
  // Rights are checked before rows, so a user without them gets that message even when the list is
  // empty.
  if (!d.fCrear || !d.fModificar) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), TipoMensaje::Atencion);
    return false;
  }
  if (filas_.empty()) {
    common::MostrarMensaje("Atención", "No existen Equipos caducados", TipoMensaje::Atencion);
    return false;
  }
  return true;
}

bool TCaducaEpi::PrepararActaRenovacion(int linea_nueva) const {
  // Without a new line (0 or less) the question is not even asked.
  if (linea_nueva <= 0 || !common::MostrarPregunta("Atención", "¿Desea imprimir el Acta de Entrega?", true,
                                                   common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  AnotarActaEntregaEpi(ctx_, linea_nueva);
  return true;
}

bool TCaducaEpi::Eliminar(int fila) {
  using common::TipoMensaje;
  if (!ctx_.estado->Derechos.fEliminar) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), TipoMensaje::Atencion);
    return false;
  }
  // An empty list refuses every index here, which is why the message speaks of an empty database.
  if (fila < 0 || fila >= static_cast<int>(filas_.size())) {
    common::MostrarMensaje("Error al eliminar E.P.I. caducado.", "La base de datos de E.P.I. está vacía.",
                           TipoMensaje::Error);
    return false;
  }
  // A reference into filas_, which Refrescar clears: it must not be used after the reload below.
  const TFilaCaducaEpi& f = filas_[fila];
  const QString pregunta = QStringLiteral("E.P.I.: ") + f.nombre_equipo + QStringLiteral("\nPersonal: ") +
                           f.nombre_persona + QStringLiteral("\nCaducidad: ") + f.caduca.toString("dd/MM/yyyy");
  if (!common::MostrarPregunta("Eliminar registro", pregunta, true, common::BotonesPregunta::SiNo,
                               TipoMensaje::Confirmacion)) {
    return false;
  }
  // Deletes by the notice's own code, not by f.linea, which is the code of the equipment line the
  // notice points to.
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Delete from CaducaEpi", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(f.codigo);
  q.Ejecutar();
  Refrescar();
  return true;
}

}  // namespace ppe
