#include "app/incidents/forms/form_lineas_accidentes.h"

#include <QDialog>
#include <exception>

#include "app/calc/calc_datos.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/purchasing/ventanas_compras.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace incidencias {

namespace {

const char* NombreVentanaAcci(TTipoLineasAccidente tipo) {
  switch (tipo) {
    case TTipoLineasAccidente::ManoObra: return "TFormHorasRepAccidentes";
    case TTipoLineasAccidente::Materiales: return "TFormRepuAccidentes";
    case TTipoLineasAccidente::TrabajoExterno: return "TFormTrabExternosAcci";
  }
  return "";
}

// The persons offered as operators.
std::vector<std::pair<int, QString>> OperariosAcci(const calc::CalcContext& ctx) {
  std::vector<std::pair<int, QString>> r;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbOperariosAcci from Conductores Order By Conductor"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    r.emplace_back(calc::Entero(q.Campo("CODIGO")), calc::Texto(q.Campo("CONDUCTOR")));
  }
  return r;
}

}  // namespace

namespace {

// The parts list prints the accident's parts as they stand in the editor.
std::vector<kit::TFormLineas::TBotonLista> BotonesAccidente(const calc::CalcContext& ctx, TEditorAccidentes& editor,
                                                            TTipoLineasAccidente tipo) {
  if (tipo != TTipoLineasAccidente::Materiales) return {};
  return {{"BtnImprimir", "Imprimir",
           [ctx, &editor] { purchasing::ImprimirMaterialesAccidente(ctx, editor.Accidente()); }}};
}

}  // namespace

kit::TFormLineas* CrearListaAccidente(const calc::CalcContext& ctx, TEditorAccidentes& editor, TTipoLineasAccidente tipo,
                                   QString rutaIni, std::function<void()> trasDialogo, QWidget* owner) {
  const kit::TDescripcionLineas& desc = DescripcionLineasAccidente(tipo);
  auto* lista = new kit::TFormLineas(
      ctx, NombreVentanaAcci(tipo),
      [&ctx, &editor, &desc, rutaIni](app::lists::TPageState& estado) {
        return std::make_unique<kit::TListaLineas>(ctx, editor, desc, estado, rutaIni);
      },
      true, {}, std::move(trasDialogo), BotonesAccidente(ctx, editor, tipo), owner);
  lista->FijarDialogo([ctx, &editor, &desc, tipo, lista](int modo, int linea) {
    switch (tipo) {
      case TTipoLineasAccidente::ManoObra: {
        kit::TFormEdHorasRep dialogo(ctx, editor, desc, modo, linea, [ctx] { return OperariosAcci(ctx); }, lista);
        dialogo.setWindowTitle("Editar Horas Reparación Accidentes");
        return dialogo.ShowModal() == QDialog::Accepted || dialogo.Cambio();
      }
      case TTipoLineasAccidente::Materiales: {
        const auto m = modo == 1   ? purchasing::TModoEdicion::Anadir
                       : modo == 2 ? purchasing::TModoEdicion::Editar
                                   : purchasing::TModoEdicion::Eliminar;
        const purchasing::TCambiosLinea cambios =
            purchasing::AbrirEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuAccidentes"), m,
                                            linea, PadreRepuAccidentes(ctx, editor), lista);
        const bool cambio = cambios.anadida || cambios.modificada || cambios.eliminada;
        if (cambio) editor.LineaCambiada();
        return cambio;
      }
      case TTipoLineasAccidente::TrabajoExterno: {
        kit::TFormEdTrabExt dialogo(ctx, editor, desc, modo, linea, lista);
        return dialogo.ShowModal() == QDialog::Accepted;
      }
    }
    return false;
  });
  if (tipo == TTipoLineasAccidente::Materiales) {
    // The parts editor that cannot open or fails is said in the list's own
    // words (the error itself goes to the log).
    lista->FijarFallo([](std::exception_ptr error) {
      common::TErrorClasificado e = common::tExcepcion::Clasificar(error);
      e.textoUsuario = QStringLiteral("No se ha podido abrir el diálogo de Repuestos de Accidentes");
      common::tExcepcion::AnotarEnRegistro(e);
      common::MostrarMensaje(QStringLiteral("Atención"), e.textoUsuario, common::TipoMensaje::Error);
    });
  }
  return lista;
}

kit::TFormLineas* CrearDetalleAccidente(const calc::CalcContext& ctx, int vehiculo, int accidente, TTipoLineasAccidente tipo,
                                     QString rutaIni, QWidget* owner, bool historico) {
  const kit::TDescripcionLineas& desc =
      historico ? DescripcionLineasHistoAccidente(tipo) : DescripcionLineasAccidente(tipo);
  return new kit::TFormLineas(
      ctx, NombreVentanaAcci(tipo),
      [&ctx, vehiculo, accidente, &desc, rutaIni](app::lists::TPageState& estado) {
        return std::make_unique<kit::TListaLineas>(ctx, vehiculo, accidente, desc, estado, rutaIni);
      },
      false, {}, {}, {}, owner);
}

}  // namespace incidencias
