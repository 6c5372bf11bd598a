/*
 * Defines the owners catalogue and keeps the owner copies held in vehicle rows in step with it.
 * The editor's edit path saves the owner and rewrites those copies inside one unit of work, using
 * the same field pairs that fill a vehicle when an owner is chosen. The list opens that editor and
 * changes PantallaActual for as long as it exists.
 */
#include "app/vehicles/propietarios.h"

#include <algorithm>
#include <exception>

#include "app/calc/calc_datos.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vehicles {

namespace {

catalogos::TDefinicionCatalogo Construir() {
  catalogos::TDefinicionCatalogo d{
      .catalogo = static_cast<catalogos::TCatalogo>(110),
      .tabla = "Propietarios",
      .campo_nombre = "PROPIETARIO",
      .titulo_lista = "Propietarios",
      .objeto = "Datos de Propietarios",
      .campos = {"PROPIETARIO", "CIF_NIF", "DIRECCION", "POBLACION", "PROVINCIA", "COD_POSTAL", "TELEFONO", "MOVIL",
                 "PASAPORTE", "PER_RES", "E_MAIL", "NOTAS"},
      .mayusculas = {"PROPIETARIO", "CIF_NIF", "PASAPORTE", "PER_RES"}};
  d.auxiliar_imprimir = true;
  d.tipo_renombrar = "Propietario";
  d.banderas = {.anadir_registro = true,
                .anadir_dialogo = true,
                .editar_registro = true,
                .editar_dialogo = true,
                .eliminar_registro = false,
                .eliminar_dialogo = true};
  d.error_editar = "Error al editar datos de Propietarios.";
  d.error_eliminar = "Error al eliminar datos de Propietarios.";
  d.texto_vacia = "La base de datos de Propietarios está vacía.";
  return d;
}

}  // namespace

const catalogos::TDefinicionCatalogo& CatalogoPropietarios() {
  static const catalogos::TDefinicionCatalogo d = Construir();
  return d;
}

// The owner's field comes first, the vehicle's second; some names differ, such as PER_RES and
// PER_RESIDENCIA. LeerPropietario and ActualizarPropietarioVehiculos both follow this list, so a
// pair added here must name fields that exist in both tables.
const std::vector<std::pair<std::string, std::string>>& CamposCopiaPropietario() {
  static const std::vector<std::pair<std::string, std::string>> campos = {
      {"PROPIETARIO", "PROPIETARIO"}, {"CIF_NIF", "CIF_NIF"},   {"PER_RES", "PER_RESIDENCIA"},
      {"PASAPORTE", "PASAPORTE"},     {"DIRECCION", "DIRECCION"}, {"TELEFONO", "TELEFONO"},
      {"MOVIL", "MOVIL"},             {"E_MAIL", "EMAIL"},       {"POBLACION", "POBLACION"},
      {"COD_POSTAL", "CODPOSTAL"},    {"PROVINCIA", "PROVINCIA"}, {"NOTAS", "NOTAS_PROPI"}};
  return campos;
}

// Rewrites the copy in each vehicle of this owner and returns how many were posted. Values come
// from the dataset's current record, so edits not yet posted are included.
int ActualizarPropietarioVehiculos(const calc::CalcContext& ctx, const engine::TDataSet& propietario) {
  const int codigo = propietario.FieldByName("CODIGO").AsInteger();
  // Code 0 means no owner, and filtering by it would overwrite the vehicles that have none.
  if (codigo <= 0) return 0;
  calc::TTabla vehiculos(ctx, calc::TBase::Principal, "Matriculas");
  vehiculos->SetFilter("I_Propietario = " + std::to_string(codigo));
  vehiculos->SetFiltered(true);
  int n = 0;
  // The loop may post while the filter is on because I_PROPIETARIO is not among the copied fields:
  // a posted row still matches and does not drop out under the cursor.
  for (vehiculos->First(); !vehiculos->Eof(); vehiculos->Next()) {
    vehiculos->Edit();
    for (const auto& [origen, destino] : CamposCopiaPropietario()) {
      vehiculos.Campo(destino).Assign(propietario.FieldByName(origen));
    }
    vehiculos->Post();
    ++n;
  }
  return n;
}

TEditorPropietarios::TEditorPropietarios(const calc::CalcContext& ctx, engine::TEngineTable& propietarios,
                                         catalogos::TRenombrar renombrar)
    : TEditorCatalogoVehi(ctx, CatalogoPropietarios(), propietarios, std::move(renombrar)) {}

QString TEditorPropietarios::PreguntaEliminar() const {
  return QStringLiteral("¿Desea ELIMINAR el registro seleccionado?");
}

// Mode 3 deletes and mode 2 edits, both handled here; other modes go to the base class. False
// means an error was caught and reported.
bool TEditorPropietarios::Aceptar() {
  const catalogos::TBanderasEditor& b = def_.banderas;
  if (modo_ == 3) {
    if (!common::MostrarPregunta(catalogos::kTituloEliminar, PreguntaEliminar(), true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      // Answering No also returns true, but DialogoAceptado is not set, which is how a caller can
      // tell it from a deletion.
      return true;
    }
    try {
      BorrarRegistro();
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), catalogos::kErrorEliminar);
      return false;
    }
    if (b.eliminar_dialogo) estado_.DialogoAceptado = true;
    return true;
  }
  if (modo_ != 2) return TEditorCatalogo::Aceptar();
  // The owner, its rename (PrepararPost) and the copies in its vehicles,
  // together.
  try {
    calc::TUnidadTrabajo uow(ctx_);
    PrepararPost();
    // The vehicles are updated while the owner's record is still being edited, after PrepararPost
    // has made it ready. Confirmar comes last, so a failure in any step leaves the unit
    // unconfirmed.
    ActualizarPropietarioVehiculos(ctx_, tabla_);
    tabla_.Post();
    uow.Confirmar();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), catalogos::kErrorEditar);
    return false;
  }
  // The flags are set only after the unit is confirmed, so a failed save does not report an edited
  // record.
  if (b.editar_registro) estado_.RegistroEditado = true;
  if (b.editar_dialogo) estado_.DialogoAceptado = true;
  return true;
}

// The editor factory captures the context and the table by reference, so both must outlive the
// list.
TListaPropietarios::TListaPropietarios(const calc::CalcContext& ctx, engine::TEngineTable& propietarios)
    : TListaRenombraAlGuardar(ctx, CatalogoPropietarios(), propietarios,
                              [&ctx, &propietarios](catalogos::TRenombrar renombrar) {
                                return std::make_unique<TEditorPropietarios>(ctx, propietarios, std::move(renombrar));
                              }),
      pantalla_anterior_(ctx.estado->PantallaActual) {
  // The earlier value was stored in the initialiser list, before this line overwrites it; the
  // destructor puts it back. VehiclesPage::Refrescar acts only when PantallaActual is the vehicles
  // page's code.
  estado_.PantallaActual = 0;
}

TListaPropietarios::~TListaPropietarios() { estado_.PantallaActual = pantalla_anterior_; }

const TClavesTamano& ClavesTamanoPropietarios() {
  static const TClavesTamano claves{QStringLiteral("Propietario"), QStringLiteral("FormWidht"),
                                    QStringLiteral("FormHeight"), kAnchoMinimoPropietarios,
                                    kAltoMinimoPropietarios};
  return claves;
}

int LeerPnlNotasPropietarios(const QString& ini) {
  return LeerMedidaPanel(ini, QStringLiteral("Propietario"), QStringLiteral("PnlNotas"), kNotasMinimoPropietarios,
                         kNotasMaximoPropietarios);
}

// The height goes in as given; the minimum and maximum are passed only when it is read back.
void GuardarPnlNotasPropietarios(const QString& ini, int alto) {
  GuardarMedidaPanel(ini, QStringLiteral("Propietario"), QStringLiteral("PnlNotas"), alto);
}

}  // namespace vehicles
