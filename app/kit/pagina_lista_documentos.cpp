/*
 * Holds the settings, sorting and permission checks shared by document list pages. A title click
 * goes through OrdenarPorTitulo, which keeps and saves the index; LeerOrden restores it from the
 * ini file, and OrdenSql turns it into the clause for the module's statement. The derived page
 * supplies Registros, on which the edit and delete checks rest.
 */
#include "app/kit/pagina_lista_documentos.h"

#include <utility>

#include "app/kit/documento_lineas.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace kit {

TPaginaDocumentosBase::TPaginaDocumentosBase(const calc::CalcContext& ctx, app::lists::TPageState& estado,
                                             QString rutaIni, TDeclaracionPagina declaracion)
    : ctx_(ctx), estado_(estado), ini_(std::move(rutaIni)), declaracion_(std::move(declaracion)) {}

void TPaginaDocumentosBase::Escribir(const QString& clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(declaracion_.seccion, clave, valor);
}

void TPaginaDocumentosBase::LeerOrden(const platform::TIniFile& ini) {
  orden_ = ini.ReadString(declaracion_.seccion, "OrdenIndice", QString()).left(60);
}

QDate TPaginaDocumentosBase::LeerFecha(const platform::TIniFile& ini, const QString& clave) const {
  const QString texto = ini.ReadString(declaracion_.seccion, clave, QString());
  // The blank mask "  /  /    " has ten characters, so length alone would let it through; the
  // blanks and underscores rule it out. "1/2/2024", with eight, also counts as no date.
  if (texto.size() < 10 || texto.contains(' ') || texto.contains('_')) return {};
  return ini.ReadDate(declaracion_.seccion, clave, QDate());
}

bool TPaginaDocumentosBase::OrdenarPorTitulo(const QString& columna) {
  const TOrdenColumna* o = OrdenDeColumna(declaracion_.ordenes, columna);
  // A column without a declared order leaves both the current order and the saved one as they
  // were.
  if (o == nullptr) return false;
  orden_ = QLatin1String(o->indice);
  Escribir("OrdenIndice", orden_);
  return true;
}

std::string TPaginaDocumentosBase::OrdenSql() const {
  return "Order By " + (orden_.isEmpty() ? std::string("Codigo") : OrdenarPor(declaracion_.ordenes, orden_));
}

long long TPaginaDocumentosBase::Vehiculos() const {
  calc::TTabla t(ctx_, calc::TBase::Principal, "Matriculas");
  return t->RecordCount();
}

bool TPaginaDocumentosBase::ConRegistros(const QString& titulo) const {
  // An empty list opens a message box as a side effect, so call this when the user acts, not to
  // refresh buttons.
  if (Registros() > 0) return true;
  common::MostrarMensaje(titulo, declaracion_.vacia, common::TipoMensaje::Error);
  return false;
}

bool TPaginaDocumentosBase::PuedeAnadir() const { return vehiculo_ > 0 && ConDerecho(ctx_, ctx_.estado->fCrear()); }

bool TPaginaDocumentosBase::PuedeEditar() const {
  // The right is tested first, so a user without it does not get the empty list message.
  return ConDerecho(ctx_, ctx_.estado->fModificar()) && ConRegistros(declaracion_.error_editar);
}

bool TPaginaDocumentosBase::PuedeEliminar() const {
  return ConDerecho(ctx_, ctx_.estado->fEliminar()) && ConRegistros(declaracion_.error_eliminar);
}

}  // namespace kit
