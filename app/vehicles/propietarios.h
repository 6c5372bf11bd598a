// The owners catalogue (Propietarios): its list and editor over the
// catalogue framework, and the owner copy the vehicles keep.
//
// A vehicle keeps its owner's code (I_PROPIETARIO) and a copy of the
// owner's data (PROPIETARIO, CIF_NIF, PER_RESIDENCIA ... NOTAS_PROPI).
// Saving an edited owner rewrites that copy in every vehicle of the owner
// in the same transaction as the owner row and the rename of the owner's
// name in the other tables (kind "Propietario"), so a renamed owner reaches
// its vehicles; a vehicle another workstation holds makes the save fail with
// nothing written, and the editor stays open with the values typed. A
// copied text longer than the vehicle's field is cut to it (the owner row
// keeps it whole).
//
// The editor sets DialogoAceptado with RegistroAnadido or RegistroEditado
// after a save, and DialogoAceptado alone after a deletion. "&Aceptar" in
// delete mode asks first; No closes the dialog without deleting.
//
// Settings (DatosLocales\Config.ini, section "Propietario"): FormWidht,
// FormHeight (never below 766 x 484) and PnlNotas (the notes panel, kept
// within 75 to 100).
#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/vehicles/catalogos_vehi_editor.h"
#include "app/vehicles/catalogos_vehi_opciones.h"
#include "engine/sql/datasets/engine_table.h"

namespace vehicles {

const catalogos::TDefinicionCatalogo& CatalogoPropietarios();

// Owner field -> the vehicle's copy of it (Matriculas).
const std::vector<std::pair<std::string, std::string>>& CamposCopiaPropietario();
// Writes the owner `propietario` stands on (its values as typed, posted or
// not) into the copy of every vehicle whose I_PROPIETARIO is its CODIGO;
// the number of vehicles. Inside the caller's transaction when one runs.
int ActualizarPropietarioVehiculos(const calc::CalcContext& ctx, const engine::TDataSet& propietario);

class TEditorPropietarios : public TEditorCatalogoVehi {
 public:
  TEditorPropietarios(const calc::CalcContext& ctx, engine::TEngineTable& propietarios,
                      catalogos::TRenombrar renombrar = {});
  bool Aceptar() override;

 protected:
  QString PreguntaEliminar() const override;
};

class TListaPropietarios : public TListaRenombraAlGuardar {
 public:
  // Keeps the page code and sets it to 0 while the list lives.
  TListaPropietarios(const calc::CalcContext& ctx, engine::TEngineTable& propietarios);
  ~TListaPropietarios() override;
  TListaPropietarios(const TListaPropietarios&) = delete;
  TListaPropietarios& operator=(const TListaPropietarios&) = delete;

 private:
  std::uint8_t pantalla_anterior_;
};

inline constexpr int kAnchoMinimoPropietarios = 766;
inline constexpr int kAltoMinimoPropietarios = 484;
inline constexpr int kNotasMinimoPropietarios = 75;
inline constexpr int kNotasMaximoPropietarios = 100;
const TClavesTamano& ClavesTamanoPropietarios();
int LeerPnlNotasPropietarios(const QString& ini);
void GuardarPnlNotasPropietarios(const QString& ini, int alto);

}  // namespace vehicles
