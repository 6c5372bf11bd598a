#include "app/breakdowns/forms/form_lineas_averias.h"

#include <QDialog>

#include "app/calc/calc_datos.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/purchasing/ventanas_compras.h"

namespace averias {

namespace {

const char* NombreVentana(TTipoLineasAveria tipo) {
  switch (tipo) {
    case TTipoLineasAveria::ManoObra: return "TFormHorasRepAverias";
    case TTipoLineasAveria::Materiales: return "TFormRepuAverias";
    case TTipoLineasAveria::TrabajoExterno: return "TFormTrabExterno";
  }
  return "";
}

// The persons offered as operators.
std::vector<std::pair<int, QString>> Operarios(const calc::CalcContext& ctx) {
  std::vector<std::pair<int, QString>> r;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbOperarios from Conductores Order By Conductor"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    r.emplace_back(calc::Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("CONDUCTOR")));
  }
  return r;
}

}  // namespace

kit::TFormLineas* CrearListaAveria(const calc::CalcContext& ctx, TEditorAverias& editor, TTipoLineasAveria tipo,
                                   QString rutaIni, std::function<void()> trasDialogo, QWidget* owner) {
  const kit::TDescripcionLineas& desc = DescripcionLineasAveria(tipo);
  auto* lista = new kit::TFormLineas(
      ctx, NombreVentana(tipo),
      [&ctx, &editor, &desc, rutaIni](app::lists::TPageState& estado) {
        return std::make_unique<kit::TListaLineas>(ctx, editor, desc, estado, rutaIni);
      },
      true, {}, std::move(trasDialogo), {}, owner);
  lista->FijarDialogo([ctx, &editor, &desc, tipo, lista](int modo, int linea) {
    switch (tipo) {
      case TTipoLineasAveria::ManoObra: {
        kit::TFormEdHorasRep dialogo(ctx, editor, desc, modo, linea, [ctx] { return Operarios(ctx); }, lista);
        dialogo.setWindowTitle("Editar Horas Reparación Avería");
        return dialogo.ShowModal() == QDialog::Accepted || dialogo.Cambio();
      }
      case TTipoLineasAveria::Materiales: {
        const auto m = modo == 1   ? purchasing::TModoEdicion::Anadir
                       : modo == 2 ? purchasing::TModoEdicion::Editar
                                   : purchasing::TModoEdicion::Eliminar;
        const purchasing::TCambiosLinea cambios =
            purchasing::AbrirEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuAverias"), m,
                                            linea, PadreRepuAverias(ctx, editor), lista);
        const bool cambio = cambios.anadida || cambios.modificada || cambios.eliminada;
        if (cambio) editor.LineaCambiada();
        return cambio;
      }
      case TTipoLineasAveria::TrabajoExterno: {
        kit::TFormEdTrabExt dialogo(ctx, editor, desc, modo, linea, lista);
        return dialogo.ShowModal() == QDialog::Accepted;
      }
    }
    return false;
  });
  return lista;
}

kit::TFormLineas* CrearDetalleAveria(const calc::CalcContext& ctx, int vehiculo, int averia, TTipoLineasAveria tipo,
                                     QString rutaIni, QWidget* owner, bool historico) {
  const kit::TDescripcionLineas& desc = historico ? DescripcionLineasHistoAveria(tipo) : DescripcionLineasAveria(tipo);
  return new kit::TFormLineas(
      ctx, NombreVentana(tipo),
      [&ctx, vehiculo, averia, &desc, rutaIni](app::lists::TPageState& estado) {
        return std::make_unique<kit::TListaLineas>(ctx, vehiculo, averia, desc, estado, rutaIni);
      },
      false, {}, {}, {}, owner);
}

}  // namespace averias
