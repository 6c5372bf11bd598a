/*
 * Runs one add, edit or delete on a catalogue table, steered by the mode in the shared program
 * state and by the catalogue's definition entry. Mostrar has to run first: it copies the mode,
 * prepares the row and remembers the texts that later edits are compared with. Typed text goes
 * through FijarTexto into the pending row. Aceptar then runs AntesDePost, PrepararPost, Post and,
 * for additions, TrasAnadir, in that order, before raising the result flags. Derived editors
 * replace single steps by overriding these hooks. The free functions are lookups and formatting
 * that need no editor.
 */
#include "app/catalogues/editor_catalogo.h"

#include <algorithm>
#include <exception>

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace catalogos {

using engine::TDataSetState;


// Table and field names cannot be bound as query parameters, so tabla and campo are joined into
// the SQL and have to be names fixed in code. A row that exists gives a value even when its text
// is empty; nullopt means no row.
std::optional<QString> NombrePorCodigo(const calc::CalcContext& ctx, const std::string& tabla,
                                       const std::string& campo, int codigo) {
  if (codigo <= 0) return std::nullopt;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, " + campo + " From " + tabla + " Where Codigo = :Codigo"});
  q.Param("Codigo").SetAsInteger(codigo);
  engine::TEngineQuery& r = q.Abrir();
  if (r.Eof()) return std::nullopt;
  return calc::Texto(r.FieldByName(campo));
}

std::vector<std::pair<int, QString>> NombresCatalogo(const calc::CalcContext& ctx, const std::string& tabla,
                                                     const std::string& campo, const std::string& seleccion) {
  // seleccion is joined straight after the table name, so it must start with a space when it is
  // not empty.
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo, " + campo + " From " + tabla + seleccion});
  engine::TEngineQuery& r = q.Abrir();
  std::vector<std::pair<int, QString>> nombres;
  for (r.First(); !r.Eof(); r.Next()) {
    const QString nombre = calc::Texto(r.FieldByName(campo));
    // Rows without a name are left out, so the result can be shorter than the table.
    if (!nombre.isEmpty()) nombres.emplace_back(calc::Entero(r.FieldByName("CODIGO")), nombre);
  }
  // QString's < compares character codes, not language order: "Zamora" comes before "Álvarez".
  // Rows with equal names keep the order the query gave them.
  std::stable_sort(nombres.begin(), nombres.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return nombres;
}

QString TextoTasa(const engine::TField& campo) {
  if (campo.IsNull()) return {};
  const double valor = campo.AsFloat();
  return valor > 0 ? common::FormatearImporte(valor) : QStringLiteral("0,00");
}

// The context, definition and table are held by reference, so they must outlive the editor.
TEditorCatalogo::TEditorCatalogo(const calc::CalcContext& ctx, const TDefinicionCatalogo& def,
                                 engine::TEngineTable& tabla)
    : ctx_(ctx), estado_(*ctx.estado), def_(def), tabla_(tabla) {
  const TBanderasEditor& b = def_.banderas;
  if (b.anadir_registro) estado_.RegistroAnadido = false;
  if (b.editar_registro) estado_.RegistroEditado = false;
  if (b.eliminar_registro) estado_.RegistroEliminado = false;
  // One flag serves all three operations, so it is cleared if the definition uses it for at least
  // one of them.
  if (b.anadir_dialogo || b.editar_dialogo || b.eliminar_dialogo) estado_.DialogoAceptado = false;
}

void TEditorCatalogo::Mostrar() {
  // The mode is copied here; a later change of ModoEdicion has no effect on this editor until the
  // next Mostrar.
  modo_ = estado_.ModoEdicion;
  recordados_.clear();
  try {
    switch (modo_) {
      case 1:
        titulo_ = QStringLiteral("Añadir ") + def_.objeto;
        tabla_.Append();
        aceptar_ = false;
        break;
      case 2:
        titulo_ = QStringLiteral("Editar ") + def_.objeto;
        if (tabla_.State() == TDataSetState::dsBrowse) tabla_.Edit();
        // The rate before the edit goes into shared state, where TEditorEquiposEpi::TrasListaTasas
        // later compares a list's current rate with it.
        if (def_.tasa) estado_.TipoAnterior = tabla_.FieldByName(def_.campo_nombre).AsFloat();
        Recordar();
        break;
      case 3:
        titulo_ = QStringLiteral("Eliminar ") + def_.objeto;
        // ActualizarBotonAceptar leaves the button alone in mode 3, so this value stands.
        aceptar_ = true;
        break;
      default:
        break;
    }
    // The hook runs before the button is evaluated because an override may fill fields or remember
    // the texts again.
    TrasMostrar();
    ActualizarBotonAceptar();
  } catch (...) {
    const QString texto = modo_ == 1   ? QStringLiteral("Error al intentar AÑADIR registro.")
                          : modo_ == 2 ? QStringLiteral("Error al intentar EDITAR registro.")
                                       : QStringLiteral("Error al intentar ELIMINAR registro.");
    common::tExcepcion::Registrar(std::current_exception(), texto);
  }
}

void TEditorCatalogo::Recordar() {
  recordados_.clear();
  // Texto is virtual, so values that a derived editor computes are remembered in the same form in
  // which they are compared later.
  for (const std::string& campo : def_.campos) recordados_[campo] = Texto(campo);
}

QString TEditorCatalogo::Recordado(const std::string& campo) const {
  const auto it = recordados_.find(campo);
  return it == recordados_.end() ? QString() : it->second;
}

QString TEditorCatalogo::Texto(const std::string& campo) const {
  const engine::TField* f = tabla_.Active() ? tabla_.FindField(campo) : nullptr;
  if (f == nullptr || f->IsNull()) return {};
  if (engine::IsFloatType(f->DataType())) return TextoTasa(*f);
  if (engine::IsIntegerType(f->DataType())) return QString::number(f->AsInteger());
  if (engine::IsDateTimeType(f->DataType())) return calc::Fecha(*f).toString(QStringLiteral("dd/MM/yyyy"));
  if (f->DataType() == engine::TFieldType::ftBoolean) return f->AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
  return calc::Texto(*f);
}

// Writes only while the row is being added or edited. Each refusal returns before the field is
// touched, so the row keeps its earlier value and the button its state.
bool TEditorCatalogo::FijarTexto(const std::string& campo, const QString& texto) {
  if (tabla_.State() != TDataSetState::dsInsert && tabla_.State() != TDataSetState::dsEdit) return false;
  engine::TField& f = tabla_.FieldByName(campo);
  QString valor = texto;
  if (std::find(def_.mayusculas.begin(), def_.mayusculas.end(), campo) != def_.mayusculas.end()) {
    valor = valor.toUpper();
  }
  // An untouched date mask, with only its slashes, counts as blank and stores null.
  if (valor.trimmed().isEmpty() || valor == QStringLiteral("  /  /    ")) {
    f.Clear();
  } else if (engine::IsDateTimeType(f.DataType())) {
    const QDate fecha = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Impossible days are refused too: "31/02/2024" matches the format but is no valid date.
    if (!fecha.isValid()) return false;
    f.SetAsDateTime(calc::DiaMotor(fecha));
  } else if (f.DataType() == engine::TFieldType::ftBoolean) {
    f.SetAsBoolean(valor == QStringLiteral("True"));
  } else if (engine::IsFloatType(f.DataType()) || engine::IsIntegerType(f.DataType())) {
    const bool real = engine::IsFloatType(f.DataType());
    const std::optional<double> numero = common::LeerTextoNumero(valor, real, real);
    if (!numero) return false;
    if (real) {
      f.SetAsFloat(*numero);
    } else {
      f.SetAsInteger(static_cast<int>(*numero));
    }
  } else {
    // The edit holds no more than the field does.
    if (f.DataType() == engine::TFieldType::ftString && f.Size() > 0 && valor.size() > f.Size()) valor.truncate(f.Size());
    f.SetAsString(calc::Ansi(valor));
  }
  ActualizarBotonAceptar();
  return true;
}

bool TEditorCatalogo::PuedeAnadir() const { return !Texto(def_.campo_nombre).isEmpty(); }

void TEditorCatalogo::ActualizarBotonAceptar() {
  if (modo_ == 1) {
    aceptar_ = PuedeAnadir();
  } else if (modo_ == 2) {
    // The displayed texts are compared, so typing the old value back disables Accept again.
    aceptar_ = std::any_of(def_.campos.begin(), def_.campos.end(),
                           [&](const std::string& campo) { return Texto(campo) != Recordado(campo); });
  }
}

bool TEditorCatalogo::Pendiente() const {
  // Being in insert or edit state is not enough: a row the table reports as unmodified closes
  // without the cancel question.
  return (tabla_.State() == TDataSetState::dsInsert || tabla_.State() == TDataSetState::dsEdit) && tabla_.Modified();
}

bool TEditorCatalogo::AntesDePost(bool& cancelar) {
  if (!def_.nombre_unico) return true;
  const QString nombre = Texto(def_.campo_nombre);
  // An unchanged name would match its own row in the scan below and be reported as a duplicate, so
  // this case is settled first by dropping the edit.
  if (modo_ == 2 && nombre == Recordado(def_.campo_nombre)) {
    cancelar = true;
    return true;
  }
  calc::TConsulta q(ctx_, calc::TBase::Principal,
                    {"Select Codigo, " + def_.campo_nombre + " Into Memory BdTabla from " + def_.tabla});
  engine::TEngineQuery& filas = q.Abrir();
  for (filas.First(); !filas.Eof(); filas.Next()) {
    // The match is exact, so "Ruedas" and "RUEDAS" count as different names unless the field is
    // listed in mayusculas.
    if (calc::Texto(filas.FieldByName(def_.campo_nombre)) == nombre) {
      common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("La familia ya existe"),
                             common::TipoMensaje::Atencion);
      return false;
    }
  }
  return true;
}

void TEditorCatalogo::PrepararPost() {
  // Additions get the mark whenever marca_prueba is set; edits need prueba_al_editar as well.
  if (!def_.marca_prueba || (modo_ != 1 && !def_.prueba_al_editar)) return;
  if (engine::TField* prueba = tabla_.FindField("fPrueba")) prueba->SetAsBoolean(calc::ValorDatosPrueba());
}

void TEditorCatalogo::BorrarRegistro() {
  // A pending edit or insert is dropped first, so that Delete is not called with unsaved changes
  // open.
  if (tabla_.State() == TDataSetState::dsEdit || tabla_.State() == TDataSetState::dsInsert) tabla_.Cancel();
  tabla_.Delete();
}

bool TEditorCatalogo::Aceptar() {
  const TBanderasEditor& b = def_.banderas;
  if (modo_ == 1 || modo_ == 2) {
    try {
      bool cancelar = false;
      if (!AntesDePost(cancelar)) return false;
      if (cancelar) {
        tabla_.Cancel();
      } else {
        PrepararPost();
        tabla_.Post();
      }
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), modo_ == 1 ? kErrorAnadir : kErrorEditar);
      return false;
    }
    if (modo_ == 1) {
      // The row is already posted here. When the hook returns false the window stays open and no
      // flag is raised for that row.
      if (!TrasAnadir()) return false;
      if (b.anadir_registro) estado_.RegistroAnadido = true;
      if (b.anadir_dialogo) estado_.DialogoAceptado = true;
    } else {
      if (b.editar_registro) estado_.RegistroEditado = true;
      if (b.editar_dialogo) estado_.DialogoAceptado = true;
    }
    return true;
  }
  if (modo_ != 3) return false;
  if (def_.pregunta_eliminar &&
      !common::MostrarPregunta(kTituloEliminar, PreguntaEliminar(), true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion)) {
    // The rate and tyre-size editors close on No without deleting; the
    // others stay open.
    return def_.tasa || def_.cerrar_sin_eliminar;
  }
  try {
    BorrarRegistro();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), kErrorEliminar);
    return false;
  }
  if (b.eliminar_registro) estado_.RegistroEliminado = true;
  if (b.eliminar_dialogo) estado_.DialogoAceptado = true;
  return true;
}

bool TEditorCatalogo::Cancelar() {
  if (def_.pregunta_cancelar && Pendiente() &&
      !common::MostrarPregunta(QStringLiteral("Atención"), kPreguntaCancelar, true, common::BotonesPregunta::SiNo,
                               common::TipoMensaje::Confirmacion)) {
    return false;
  }
  Cerrar();
  return true;
}

bool TEditorCatalogo::Escape() {
  bool preguntar = false;
  switch (def_.escape) {
    case TEscape::Ninguno:
      return false;
    case TEscape::SiemprePregunta:
      preguntar = true;
      break;
    case TEscape::PreguntaSiCambia:
      // Deleting never asks. In mode 1 nothing is remembered, so a single filled field is enough
      // to bring up the question.
      preguntar = modo_ != 3 && std::any_of(def_.campos.begin(), def_.campos.end(), [&](const std::string& campo) {
                    return Texto(campo) != Recordado(campo);
                  });
      break;
  }
  if (preguntar) {
    const QString titulo = def_.tasa ? QStringLiteral("Atención") : kTituloCerrar;
    const QString texto = def_.tasa ? kPreguntaCancelar : kPreguntaCerrar;
    if (!common::MostrarPregunta(titulo, texto, true, common::BotonesPregunta::SiNo,
                                 common::TipoMensaje::Confirmacion)) {
      return false;
    }
  }
  Cerrar();
  return true;
}

void TEditorCatalogo::Cerrar() {
  // After a successful post the table is no longer in either state, so closing then cancels
  // nothing.
  if (tabla_.State() == TDataSetState::dsInsert || tabla_.State() == TDataSetState::dsEdit) tabla_.Cancel();
}

}  // namespace catalogos
