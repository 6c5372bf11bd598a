// The line lists on the pages of the maintenance record editor: labour
// ("Horas Trabajo", HorasRepMantto), parts ("Materiales", RepuMantto) and
// external work ("Trabajos Externos", RepExternaMantto), as descriptions of
// the kit's line lists keyed by COD_MANTTO and the vehicle's MATRICULA.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/kit/lineas.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/editor_mantenimiento.h"
#include "app/purchasing/linea_material.h"
#include "app/shell/estado_programa.h"

namespace catalogos {
class TFiltroConductores;
}  // namespace catalogos

namespace mantto {

enum class TTipoLineasMantto { ManoObra, Materiales, TrabajoExterno };

using kit::FilaNavegador;
using kit::TColumnaLinea;
using kit::TDescripcionLineas;
using kit::TMovimientoLinea;
using TFilaLineaMantto = kit::TFilaLinea;

const TDescripcionLineas& DescripcionLineas(TTipoLineasMantto tipo);

// A list of the record's lines; the labour list also offers the personnel
// filter of its operators.
class TListaLineasMantto : public kit::TListaLineas {
 public:
  // desde, hasta: the maintenance page's date filter (totals only).
  TListaLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, TTipoLineasMantto tipo,
                     app::lists::TPageState& estado, QString rutaIni, QDate desde = {}, QDate hasta = {});
  // The maintenance page's read-only detail grid of one record's lines.
  TListaLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro, TTipoLineasMantto tipo,
                     app::lists::TPageState& estado, QString rutaIni);

  TTipoLineasMantto Tipo() const { return tipo_; }

  // The labour list's "Filtro" (BtnFiltro): the personnel filter dialog
  // (`abrir` shows it); accepted, its criteria are saved and become the
  // program's, and the operator list offers the persons they let through.
  // "Eliminar Filtro" (BtnEliminafiltro, enabled while a filter is saved):
  // any company, state and position.
  void FiltrarOperarios(const std::function<void(catalogos::TFiltroConductores&)>& abrir);
  void EliminarFiltroOperarios();

 protected:
  void AccionesPropias(bool activas) override;

 private:
  void AplicarFiltroOperarios(const app::shell::TCriteriosPersonal& criterios);

  TTipoLineasMantto tipo_;
};

// The material dialog's page code while the parts list has it open to add
// or edit: set on construction, the previous code restored on destruction.
class TPantallaMaterial {
 public:
  TPantallaMaterial(app::shell::TEstadoPrograma& estado, bool activa);
  ~TPantallaMaterial();
  TPantallaMaterial(const TPantallaMaterial&) = delete;
  TPantallaMaterial& operator=(const TPantallaMaterial&) = delete;

 private:
  app::shell::TEstadoPrograma& estado_;
  std::uint8_t anterior_;
};
inline constexpr std::uint8_t kPaginaMaterialMantto = 55;

// What the material dialog stamps on a new parts line of the open record:
// its vehicle and record code, and the record's date (today when none).
purchasing::TDocumentoLinea PadreRepuMantto(const calc::CalcContext& ctx, const TEditorMantenimiento& editor);

}  // namespace mantto
