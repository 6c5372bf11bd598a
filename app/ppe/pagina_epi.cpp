/*
 * Holds the window's state as a chain: personas_ yields persona_, and persona_ with criterios_ and
 * indice_ yields filas_, which Refrescar rebuilds from the database. Whatever changes one of those
 * inputs ends in Refrescar, so the lines shown match them. Mostrar has to come first: the
 * constructor reads nothing, and ClicTitulo saves the order held in memory, even an empty one,
 * over the stored key. The free functions build the SQL and read its rows without touching that
 * state. The Puede checks look only at the rights and at what is already loaded.
 */
#include "app/ppe/pagina_epi.h"

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "app/kit/fecha_criterio.h"
#include "app/ppe/condicion_epi.h"
#include "app/catalogues/lista_personal.h"
#include "app/lists/filtros_listas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace ppe {
namespace {

// The same name as the default section of LeerCriteriosEpi, so the saved order sits beside the
// saved criteria.
const QString kSeccion = QStringLiteral("DatosEpi");

// Editing and deleting need their rights too (the modify and the delete
// right), like adding.
bool SinDerecho(const calc::CalcContext& ctx, bool derecho) {
  // The result is the reverse of the argument: true means the right is missing and the refusal has
  // been shown, so the caller just returns.
  if (derecho) return false;
  common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), common::TipoMensaje::Atencion);
  return true;
}

}  // namespace

// An ItemIndex other than 0 reads as 1, so a missing key or a stored 5 both give a catalogue item.
// s_familia has no key and comes back empty.
TCriteriosEpi LeerCriteriosEpi(const QString& ini, const QString& seccion) {
  const platform::TIniFile f(ini);
  TCriteriosEpi c;
  c.origen = f.ReadInteger(seccion, "ItemIndex", 1) == 0 ? 0 : 1;
  c.familia = f.ReadInteger(seccion, "Familia", 0);
  c.equipo = f.ReadInteger(seccion, "EquipoEpi", 0);
  c.s_equipo = f.ReadString(seccion, "SEquipoEpi", {});
  c.entrega_desde = kit::LeerFechaCriterio(f, seccion, "FechaEntregaDel");
  c.entrega_hasta = kit::LeerFechaCriterio(f, seccion, "FechaEntregaAl");
  c.caduca_desde = kit::LeerFechaCriterio(f, seccion, "FechaCaducaDel");
  c.caduca_hasta = kit::LeerFechaCriterio(f, seccion, "FechaCaducaAl");
  return c;
}

// The key names must match those of LeerCriteriosEpi. The numbers and the name are written even
// when unset, so an equipo of 0 replaces an earlier choice instead of leaving it to return.
void GuardarCriteriosEpi(const QString& ini, const TCriteriosEpi& c, const QString& seccion) {
  platform::TIniFile f(ini);
  f.WriteInteger(seccion, "ItemIndex", c.origen);
  f.WriteInteger(seccion, "Familia", c.familia);
  f.WriteInteger(seccion, "EquipoEpi", c.equipo);
  f.WriteString(seccion, "SEquipoEpi", c.s_equipo);
  f.WriteDate(seccion, "FechaEntregaDel", c.entrega_desde);
  f.WriteDate(seccion, "FechaEntregaAl", c.entrega_hasta);
  f.WriteDate(seccion, "FechaCaducaDel", c.caduca_desde);
  f.WriteDate(seccion, "FechaCaducaAl", c.caduca_hasta);
}

// Activo ignores the family, so a family without an item still gives sin_filtro. Each end of a
// range has its own line: with only entrega_desde set to 5 March 2024, the result is the heading
// and "Entregado Del: 05/03/2024".
QString PistaCriteriosEpi(const TCriteriosEpi& c, const QString& sin_filtro) {
  if (!c.Activo()) return sin_filtro;
  QStringList lineas{QStringLiteral("Filtro aplicado:")};
  if (c.equipo > 0) lineas << QStringLiteral("Equipo: ") + c.s_equipo;
  const auto fecha = [&](const char* etiqueta, const QDate& d) {
    if (d.isValid()) lineas << QString::fromUtf8(etiqueta) + d.toString("dd/MM/yyyy");
  };
  fecha("Entregado Del: ", c.entrega_desde);
  fecha("Entregado Al:   ", c.entrega_hasta);
  fecha("Caducado Del: ", c.caduca_desde);
  fecha("Caducado Al:   ", c.caduca_hasta);
  return lineas.join('\n');
}

void LeerFilaEpi(calc::TConsulta& q, TFilaEpi& f) {
  f.codigo = calc::Entero(q.Campo("CODIGO"));
  f.cantidad = calc::Numero(q.Campo("CANTIDAD"));
  f.equipo = calc::Texto(q.Campo("S_EQUIPO"));
  f.notas = calc::Texto(q.Campo("NOTAS"));
  f.entrega = calc::Fecha(q.Campo("FECHAENTREGA"));
  f.caduca = calc::Fecha(q.Campo("FECHACADUCA"));
  // A null flag counts as not taken from the warehouse; it is tested before being read as a
  // boolean.
  f.almacen = !q.Campo("DESCONT_ALMA").IsNull() && q.Campo("DESCONT_ALMA").AsBoolean();
  f.precio = calc::Numero(q.Campo("PRECIO"));
  f.importe = calc::Numero(q.Campo("IMPORTE"));
  f.descuento = calc::Numero(q.Campo("DESCUENTO"));
  f.base = calc::Numero(q.Campo("BASE_IMPONIBLE"));
  f.impuestos = calc::Numero(q.Campo("IMPUESTOS"));
  f.total = calc::Numero(q.Campo("TOTAL"));
}

// The names in indice are those IndiceColumnaEpi returns. Orden_Entrega has no branch because it
// is the starting order, which an empty or unknown name gets too. Codigo closes the sort so that
// lines with equal dates keep a fixed order.
std::vector<TFilaEpi> LineasPersonaEpi(const calc::CalcContext& ctx, const std::string& tabla, int persona,
                                       const TCriteriosEpi& c, const std::string& indice) {
  std::string orden = "FechaEntrega";
  if (indice == "Orden_Equipo") orden = "S_Equipo, FechaEntrega";
  if (indice == "Orden_Caduca") orden = "FechaCaduca";
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbLineasEpi from " + tabla + CondicionEpi(persona, c),
                     "Order By " + orden + ", Codigo"});
  std::vector<TFilaEpi> filas;
  // emplace_back returns the new element, so each row is filled in place inside the vector.
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) LeerFilaEpi(q, filas.emplace_back());
  return filas;
}

// The person term is added unconditionally, so the result is never without a condition. For person
// 7, equipo 12 and origen 0 the terms are Personal = 7, Cod_Equipo = 12 and Descont_Alma = True.
// The family is not tested, and both ends of a date range are included.
std::string CondicionEpi(int persona, const TCriteriosEpi& c, bool con_caducidad) {
  std::string condicion;
  AnadirTerminoEpi(condicion, "Personal = " + std::to_string(persona));
  if (c.equipo > 0) {
    AnadirTerminoEpi(condicion, "Cod_Equipo = " + std::to_string(c.equipo) +
                          (c.origen == 0 ? " and Descont_Alma = True" : " and Descont_Alma = False"));
  }
  if (c.entrega_desde.isValid()) AnadirTerminoEpi(condicion, "FechaEntrega >= " + FechaSqlEpi(c.entrega_desde));
  if (c.entrega_hasta.isValid()) AnadirTerminoEpi(condicion, "FechaEntrega <= " + FechaSqlEpi(c.entrega_hasta));
  if (con_caducidad && c.caduca_desde.isValid()) AnadirTerminoEpi(condicion, "FechaCaduca >= " + FechaSqlEpi(c.caduca_desde));
  if (con_caducidad && c.caduca_hasta.isValid()) AnadirTerminoEpi(condicion, "FechaCaduca <= " + FechaSqlEpi(c.caduca_hasta));
  return condicion;
}

// The word Where is added only with a filter, since an empty one would leave it with nothing after
// it.
std::string SqlPersonasFiltradas(const QString& ini) {
  const app::shell::TCriteriosPersonal p = catalogos::LeerCriteriosPersonal(ini);
  const QString filtro = app::lists::FiltroPersonal(p.Estado, p.Empresa, p.Cargo);
  return "Select Codigo, Conductor Into Memory DbPersonasEpi from Conductores" +
         (filtro.isEmpty() ? std::string() : " Where " + filtro.toStdString()) + " Order By Conductor";
}

std::vector<TPersonaLista> PersonasFiltradas(const calc::CalcContext& ctx, const QString& ini) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {SqlPersonasFiltradas(ini)});
  std::vector<TPersonaLista> personas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    personas.push_back({calc::Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("CONDUCTOR"))});
  }
  return personas;
}

std::string IndiceColumnaEpi(const std::string& campo) {
  if (campo == "S_EQUIPO") return "Orden_Equipo";
  if (campo == "FECHAENTREGA") return "Orden_Entrega";
  if (campo == "FECHACADUCA") return "Orden_Caduca";
  return {};
}

TPaginaEpi::TPaginaEpi(const calc::CalcContext& ctx, QString ini) : ctx_(ctx), ini_(std::move(ini)) {}

void TPaginaEpi::Mostrar(int inicial) {
  criterios_ = LeerCriteriosEpi(ini_);
  // The stored order is cut to 60 characters and not checked against the known names;
  // LineasPersonaEpi sorts an unknown one by delivery date.
  indice_ = platform::TIniFile(ini_).ReadString(kSeccion, "Indice", {}).left(60).toStdString();
  personas_ = PersonasFiltradas(ctx_, ini_);
  // 0 stands for nobody chosen; Refrescar, TextoTotal and PuedeAnadir test for it.
  persona_ = personas_.empty() ? 0 : personas_.front().codigo;
  for (const TPersonaLista& p : personas_) {
    if (p.codigo == inicial) persona_ = inicial;
  }
  Refrescar();
}

// The code is not looked up in personas_, so the caller should pass one from that list.
void TPaginaEpi::ElegirPersona(int codigo) {
  persona_ = codigo;
  Refrescar();
}

void TPaginaEpi::RelistarPersonas() {
  personas_ = PersonasFiltradas(ctx_, ini_);
  // Kept before persona_ is overwritten. With 8 current and 3, 8 and 15 listed, 8 stays; once 8
  // drops out of the list, the first person, 3, takes over.
  const int antes = persona_;
  persona_ = personas_.empty() ? 0 : personas_.front().codigo;
  for (const TPersonaLista& p : personas_) {
    if (p.codigo == antes) persona_ = antes;
  }
  Refrescar();
}

bool TPaginaEpi::LocalizarInicial(const QString& texto) {
  // Every name starts with an empty text, so without this the first person would be chosen.
  if (texto.isEmpty()) return false;
  for (const TPersonaLista& p : personas_) {
    if (p.nombre.startsWith(texto, Qt::CaseInsensitive)) {
      ElegirPersona(p.codigo);
      return true;
    }
  }
  return false;
}

bool TPaginaEpi::HayFiltroPersonal() const { return catalogos::HayFiltro(catalogos::LeerCriteriosPersonal(ini_)); }

// Estado clears to -1, whereas Empresa and Cargo clear to 0.
void TPaginaEpi::EliminarFiltroPersonal() {
  app::shell::TCriteriosPersonal c = catalogos::LeerCriteriosPersonal(ini_);
  c.Empresa = 0;
  c.Estado = -1;
  c.Cargo = 0;
  c.NombreCargo.clear();
  // Shared with the personnel screen: its state and its saved keys.
  ctx_.estado->CriteriosPersonal = c;
  // Must precede the relisting, which reads the filter back from the ini file and not from c.
  catalogos::GuardarCriteriosPersonal(ini_, c);
  RelistarPersonas();
}

void TPaginaEpi::Refrescar() {
  // Cleared before the test, so that with nobody chosen the previous person's lines do not remain.
  filas_.clear();
  if (persona_ <= 0) return;
  filas_ = LineasPersonaEpi(ctx_, "DatosEpi", persona_, criterios_, indice_);
  const QDate hoy = ctx_.Hoy();
  for (TFilaEpi& f : filas_) {
    // Lines lacking either date keep an empty text. All are measured from the one date read above.
    if (f.entrega.isValid() && f.caduca.isValid()) f.dias_faltan = calc::TextoDiasFaltan(hoy, f.caduca);
  }
}

void TPaginaEpi::AplicarFiltro(const TCriteriosEpi& c) {
  criterios_ = c;
  GuardarCriteriosEpi(ini_, criterios_);
  Refrescar();
}

// Goes through AplicarFiltro, so the saved criteria are reset too; the person and the order stay.
void TPaginaEpi::EliminarFiltro() { AplicarFiltro(TCriteriosEpi{}); }

void TPaginaEpi::ClicTitulo(const std::string& campo) {
  const std::string indice = IndiceColumnaEpi(campo);
  // A title that does not sort leaves the order as it was; it is still saved and the lines are
  // read again.
  if (!indice.empty()) indice_ = indice;
  platform::TIniFile(ini_).WriteString(kSeccion, "Indice", QString::fromStdString(indice_));
  Refrescar();
}

// Queries the database instead of adding up filas_, because the expiry range is left out. With
// lines of 20 and 30 and an expiry range that hides the second, the total still reads 50.
QString TPaginaEpi::TextoTotal() const {
  double total = 0;
  if (persona_ > 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select SUM(Total) as Total Into Memory BdTabla from DatosEpi" +
                       CondicionEpi(persona_, criterios_, false)});
    q.Abrir();
    if (!q.q().IsEmpty()) total = calc::Numero(q.Campo("Total"));
  }
  return QStringLiteral("Total Equipos: ") + common::FormatearImporte(total) + QStringLiteral(" ");
}

QString TPaginaEpi::Pista() const {
  return PistaCriteriosEpi(criterios_, QStringLiteral("DOBLE CLICK para Editar Registro"));
}

// The index is checked before filas_ is read. Days to expiry go negative once it has passed, so
// expired lines qualify: with Dias_Epi at 30, a line due in 30 days or expired 5 days ago (-5) is
// accepted, one due in 31 is not.
bool TPaginaEpi::RenovarHabilitado(int fila) const {
  if (fila < 0 || fila >= static_cast<int>(filas_.size()) || !filas_[fila].caduca.isValid()) return false;
  return ctx_.Hoy().daysTo(filas_[fila].caduca) <= ctx_.Config().Dias_Epi;
}

bool TPaginaEpi::PuedeAnadir() const {
  using common::TipoMensaje;
  if (!ctx_.estado->Derechos.fCrear) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx_.estado->sUsuario), TipoMensaje::Atencion);
    return false;
  }
  if (personas_.empty() || persona_ <= 0) {
    common::MostrarMensaje("Atención", "No hay personal dado de alta", TipoMensaje::Atencion);
    return false;
  }
  return true;
}

// Tests the lines loaded, so criteria that hide all of a person's lines refuse the edit as well.
// It does not check which line is selected.
bool TPaginaEpi::PuedeEditar() const {
  if (SinDerecho(ctx_, ctx_.estado->Derechos.fModificar)) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje("Error al editar E.P.I..", "La base de datos de E.P.I está vacía.", common::TipoMensaje::Error);
  return false;
}

// Depends on the delete right alone; the modify right does not stand in for it.
bool TPaginaEpi::PuedeEliminar() const {
  if (SinDerecho(ctx_, ctx_.estado->Derechos.fEliminar)) return false;
  if (!filas_.empty()) return true;
  common::MostrarMensaje("Error al eliminar E.P.I..", "La base de datos de E.P.I. está vacía.",
                         common::TipoMensaje::Error);
  return false;
}

}  // namespace ppe
