// The criteria dialogs of the vehicles page: the vehicle filter
// ("Criterios de filtrado", TFormFiltroMatriculas) and, sharing its
// controls, the deletion by criteria.
//
// TControlesCriteriosVehi holds what the eight criteria controls show and
// the rules between them: a lookup combo takes the code of the catalogue row
// chosen; the state list its index; a date edit follows the date rule (a
// text without blanks becomes the date, any blank makes the criterion 0; a
// complete text that is no date raises a conversion error and the criterion
// keeps its value); each criterion's remove button is enabled exactly while
// the criterion is set; the Delete key in a control clears it as the remove
// button does. A code missing from its catalogue shows an empty combo with
// its remove button disabled, yet stays in the criteria.
//
// TFiltroVehiDialogo is the filter dialog: choosing a brand restricts the
// models offered to that brand's; Accept saves the criteria to "FiltroMatri",
// makes them the program's and applies them to the vehicle table;
// Cancel changes nothing.
#pragma once

#include <QString>
#include <array>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_filtro.h"
#include "app/vehicles/filtro_vehiculos.h"

namespace engine {
class TDataSet;
}

namespace vehicles {

enum class TCriterioVehi { Empresa, TipoVehi, Marca, Modelo, Localizacion, Estado, FechaMatricula, FechaAlta };
inline constexpr int kCriteriosVehi = 8;
const std::array<TCriterioVehi, kCriteriosVehi>& TodosCriteriosVehi();
// The criterion's remove button ("BtnEliminaFiltroE" ...).
QString BotonQuitarCriterio(TCriterioVehi criterio);

// A row a lookup combo offers.
using TOpcionCatalogo = kit::TOpcionCriterio;

// The kit's criteria rows show it: row i is criterion TCriterioVehi(i).
class TControlesCriteriosVehi : public kit::ICriteriosFiltro {
 public:
  // `estados`: the items of the state list (six for the filter, five for
  // the deletion); `modelosDeMarca`: a chosen brand narrows the models.
  TControlesCriteriosVehi(const calc::CalcContext& ctx, int estados, bool modelosDeMarca);

  // Fills the controls from `criterios` (the remove buttons follow).
  void Mostrar(const CriteriosFiltroVehi& criterios);
  const CriteriosFiltroVehi& Criterios() const { return criterios_; }

  // A catalogue row chosen in its combo (its CODIGO), or a state index.
  void Elegir(TCriterioVehi criterio, int codigo);
  // The remove button, or the Delete key in the control.
  void Quitar(TCriterioVehi criterio);
  // The date rule on an edit's new text (ten characters, "dd/mm/yyyy").
  void CambiarTextoFecha(TCriterioVehi criterio, const QString& texto);

  bool QuitarHabilitado(TCriterioVehi criterio) const;
  // What the control shows: the catalogue text, the state caption, the
  // date edit's text ("" when empty).
  QString TextoControl(TCriterioVehi criterio) const;
  // The rows a lookup combo offers, by their text; the state list's items.
  std::vector<TOpcionCatalogo> Opciones(TCriterioVehi criterio) const;
  // The brand the model list is narrowed to (0: all models).
  int MarcaDeModelos() const { return marcaModelos_; }

  // The criteria rows' view of the same rules.
  kit::TControlCriterio Control(int criterio) const override;
  std::vector<kit::TOpcionCriterio> OpcionesCriterio(int criterio) const override;
  int CodigoCriterio(int criterio) const override;
  QString FechaMostrada(int criterio) const override;
  void ElegirCriterio(int criterio, int codigo) override;
  void CambiarFechaCriterio(int criterio, const QString& texto) override;
  void QuitarCriterio(int criterio) override;
  bool QuitarCriterioHabilitado(int criterio) const override;
  // The state list keeps its item: the Delete key does nothing there.
  bool SuprimirQuita(int criterio) const override;

 private:
  int& Codigo(TCriterioVehi criterio);
  int CodigoDe(TCriterioVehi criterio) const;
  QDate& Fecha(TCriterioVehi criterio);

  const calc::CalcContext& ctx_;
  int estados_;
  bool modelosDeMarca_;
  CriteriosFiltroVehi criterios_;
  std::array<QString, kCriteriosVehi> textos_;
  std::array<bool, kCriteriosVehi> habilitados_{};
  int marcaModelos_ = 0;
};

// What the dialog filters: the vehicle list (section "FiltroMatri", the
// program's criteria) or the archived vehicles of the history screens
// (section "HistoMatriculas" only).
enum class TDestinoFiltroVehi { Vehiculos, Historico };

class TFiltroVehiDialogo {
 public:
  // `matriculas`: the program's vehicle table the accepted filter goes on
  // (null: none, only the program's criteria change).
  TFiltroVehiDialogo(const calc::CalcContext& ctx, engine::TDataSet* matriculas,
                     TDestinoFiltroVehi destino = TDestinoFiltroVehi::Vehiculos);

  // DialogoAceptado := False; the controls show the program's criteria.
  void Mostrar();
  TControlesCriteriosVehi& Controles() { return controles_; }

  // Saves, makes the criteria the program's and applies them.
  void Aceptar();

 private:
  const calc::CalcContext& ctx_;
  engine::TDataSet* matriculas_;
  TDestinoFiltroVehi destino_;
  TControlesCriteriosVehi controles_;
};

}  // namespace vehicles
